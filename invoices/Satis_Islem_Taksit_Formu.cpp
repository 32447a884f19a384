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
#include "invoices/Satis_Islem_Taksit.h"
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

// The instalments opened, or read again.
void taksitleriAc(Dataset& t) {
  if (t.active())
    t.requery();
  else
    t.open();
}

// The row of the key made current again, when it is still there.
void satiraDon(Dataset& t, const QVariant& kayitNo) {
  if (!kayitNo.isNull() && !t.isEmpty()) t.locate(QStringLiteral("Kayit_No"), QVariantList{kayitNo});
}

// Runs the writing of the plan; when it fails, and its transaction has
// taken back what it wrote, the rows are read again as they are kept (the
// rows it deleted come back), the row that was current made current again,
// and the failure goes on.
void geriAlinincaOku(Dataset& t, const std::function<void()>& yaz) {
  const QVariant yerinde = t.active() && !t.isEmpty() ? t.value(QStringLiteral("Kayit_No")) : QVariant();
  try {
    yaz();
  } catch (...) {
    guard([&t, &yerinde] {
      if (t.editing()) t.cancel();
      taksitleriAc(t);
      satiraDon(t, yerinde);
    });
    throw;
  }
}

int taksitSayisi(Fatura_Belgesi& f) { return int(numberOf(baslik(f), QStringLiteral("Taksit_Say"))); }


}  // namespace

double Taksit_Tutari(Fatura_Belgesi& f) {
  const double tutar = Bolunecek_Tutar(f.belge);
  const int sayi = taksitSayisi(f);
  return sayi > 0 ? tutar / sayi : tutar;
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
  Dengelemeden dengelemeden(f);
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
  geriAlinincaOku(t, [&] {
    Transaction islem(f.belge.connection());
    Taksit_Olustur(f);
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
  // The position and amount of the row as the user left it.
  const int sira = t.recNo();
  const double deger = numberOf(t, QStringLiteral("Miktar"));
  QVariant kayitNo;
  geriAlinincaOku(t, [&] {
    Transaction islem(f.belge.connection());
    {
      Dengelemeden dengelemeden(f);
      // The row saved with what was typed into it, then the copies.
      if (t.editing()) t.post();
      kayitNo = t.value(QStringLiteral("Kayit_No"));
      for (int n = sira; n <= taksitSayisi(f); ++n) Taksit_Satiri_Yaz(f, n, deger);
    }
    // Saved once more with balancing on: the last instalment takes up the
    // difference. A difference that would make it negative refuses the
    // copy whole.
    satiraDon(t, kayitNo);
    t.edit();
    t.post();
    islem.commit();
  });
  taksitleriAc(t);
  satiraDon(t, kayitNo);
  return true;
}
