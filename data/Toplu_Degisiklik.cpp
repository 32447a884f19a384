#include "data/Toplu_Degisiklik.h"

#include <QDialog>
#include <QSqlQuery>
#include <QVariantMap>
#include <iterator>
#include <optional>
#include <utility>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// The stock card's price and currency columns of each price list, by the
// dialog's index.
struct FiyatListesi {
  const char* fiyat;
  const char* kur;
};
constexpr FiyatListesi kFiyatListeleri[] = {
    {"Satis_Fiyat1", "Satis_Kur1"}, {"Satis_Fiyat2", "Satis_Kur2"}, {"Satis_Fiyat3", "Satis_Kur3"},
    {"Satis_Fiyat4", "Satis_Kur4"}, {"Alis_Fiyat1", "Alis_Kur1"},   {"Alis_Fiyat2", "Alis_Kur2"},
};

// The line's price and currency written together, then the line saved: its
// pricing compares them with what the line held when its edit began.
void fiyatYaz(Ticari_Belge& b, double fiyat, const QString& kur) {
  Dataset& s = b.TableSatis_Alt_Irs;
  s.edit();
  {
    Ticari_Belge::Islem doldurma(b, Belge_Islemi::Satir_Doldurma);
    s.field(L("Fiyat_Kur")).setValue(kur);
    s.field(L("Fiyat")).setValue(fiyat);
  }
  s.post();
}

// The price list's price and currency of the card of kod; nothing when the
// item has no card.
std::optional<std::pair<double, QString>> kartFiyati(Connection& c, const QString& kod, int fiyatTuru) {
  const FiyatListesi& f = kFiyatListeleri[fiyatTuru - 1];
  QSqlQuery& q =
      c.run(L("Select %1, %2 From Stok Where Mal_Kodu = :kod").arg(L(f.fiyat), L(f.kur)), {{L("kod"), kod}});
  std::optional<std::pair<double, QString>> out;
  if (!kod.isEmpty() && q.next()) out = std::pair{q.value(0).toDouble(), q.value(1).toString()};
  c.release(q);
  return out;
}

void tekSatir(Ticari_Belge& b, const Toplu_Degisiklik& d, QStringList& atlanan) {
  Dataset& s = b.TableSatis_Alt_Irs;
  if (d.fiyatTuru > 0) {
    const QString kod = textOf(s, L("Mal_Kodu"));
    const auto kart = kartFiyati(b.connection(), kod, d.fiyatTuru);
    if (!kart) {
      atlanan << QString(kod + L(" ") + textOf(s, L("Mal_Adi"))).trimmed();
      return;
    }
    fiyatYaz(b, kart->first, kart->second);
  } else if (!d.doviz.isEmpty()) {
    // A line without a currency is priced in the local one.
    QString kur = textOf(s, L("Fiyat_Kur"));
    if (kur.isEmpty()) kur = Yerel_Para_Kodu;
    if (kur == d.doviz) return;
    fiyatYaz(b, b.Belge_Doviz_Cevir(d.doviz, kur, numberOf(s, L("Fiyat"))), d.doviz);
  } else {
    s.edit();
    if (d.karlilik != 0) s.field(L("Kar")).setValue(d.karlilik);
    s.post();
  }
}

}  // namespace

void Satirlari_Dolas(Ticari_Belge& b, Belge_Islemi islem, bool kurlariTamamla,
                         const std::function<void()>& tekSatir) {
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!s.active()) return;
  if (s.editing()) s.post();
  const qint64 current = s.isEmpty() ? 0 : valueOf(s, L("Kayit_No")).toLongLong();
  s.disableControls();
  try {
    Transaction t(b.connection());
    b.Kalemleri_Kilitle();
    // A price in a currency the document has no rate row for would fall
    // back to the line's earlier currency.
    if (kurlariTamamla) b.Kurlari_Tamamla();
    Ticari_Belge::Islem calisan(b, islem);
    Ticari_Belge::Toplu_Satirlar satirlar(b);
    for (s.first(); !s.eof(); s.next()) {
      try {
        tekSatir();
      } catch (...) {
        if (s.editing()) s.cancel();
        throw;
      }
    }
    satirlar.yaz();
    t.commit();
  } catch (...) {
    try {
      if (s.editing()) s.cancel();
      s.requery();
      if (current > 0) s.locate(L("Kayit_No"), current);
    } catch (...) {
    }
    s.enableControls();
    throw;
  }
  if (current > 0) s.locate(L("Kayit_No"), current);
  s.enableControls();
}

QStringList Toplu_Degisiklik_Uygula(Ticari_Belge& b, const Toplu_Degisiklik& d) {
  QStringList atlanan;
  Satirlari_Dolas(b, Belge_Islemi::Toplu_Aktarim, false, [&] { tekSatir(b, d, atlanan); });
  return atlanan;
}

void TopluDvizDeiiklii1Click(Ticari_Belge& b, QWidget* owner, bool iptalde) {
  Dataset& h = b.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty() || b.kayitNo() <= 0 || b.Onay_Bekliyor()) return;
  b.Kurlari_Tamamla();

  WindowRequest r{L("TFormTop_Dov_Deg")};
  r.dataSource = &b.TableIslemKur;
  r.owner = owner;
  r.showing = Showing::Modal;
  QVariant secim;
  const bool tamam = windows::exec(r, &secim) == QDialog::Accepted;
  if (!tamam && !iptalde) return;
  const QVariantMap m = tamam ? secim.toMap() : QVariantMap();
  Toplu_Degisiklik d;
  d.doviz = m.value(L("Doviz")).toString();
  d.karlilik = m.value(L("Karlilik")).toDouble();
  d.fiyatTuru = m.value(L("Fiyat_Turu")).toInt();
  if (d.fiyatTuru < 0 || d.fiyatTuru > int(std::size(kFiyatListeleri))) d.fiyatTuru = 0;

  const QStringList atlanan = Toplu_Degisiklik_Uygula(b, d);
  if (!atlanan.isEmpty())
    dialogs::warning(L("Stok Kartı Bulunamayan Satırların Fiyatı Değiştirilmedi:\n") + atlanan.join(L("\n")),
                     L("Toplu Döviz Değişikliği"));
}

