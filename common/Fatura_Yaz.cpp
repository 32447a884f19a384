#include "common/Fatura_Yaz.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Siparis_Donusumu.h"
#include "data/StockLocks.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/WindowRegistry.h"

namespace {

// The lock space of the invoices written for a source (Fatura_Istegi::kilit).
constexpr qint64 kFaturaYazLockSpace = 7406580;

const QString& fyPencere() {
  static const QString s = QStringLiteral("TFormSatis_Islem");
  return s;
}

Dataset& fyDataset(QWidget* w, const char* name) {
  Dataset* d = windows::publishedDataset(w, QString::fromLatin1(name));
  if (!d) throw DatabaseError(QStringLiteral("Fatura penceresi %1 veri kümesini yayınlamıyor.").arg(QLatin1String(name)));
  return *d;
}

void fyYaz(Dataset& d, const Fatura_Degerleri& degerler) {
  for (const auto& [alan, deger] : degerler) {
    // A rule of the invoice may give a row up while a value is written (an
    // empty or unknown code the user did not replace): the run stops there.
    if (!d.editing()) break;
    d.field(alan).setValue(deger);
  }
}

// The same source key, whatever type the column returns it as.
bool fyAyniKaynak(const QVariant& a, const QVariant& b) {
  bool okA = false, okB = false;
  const double x = a.toDouble(&okA), y = b.toDouble(&okB);
  if (okA && okB) return x == y;
  return a.toString() == b.toString();
}

// The lines of the header, in their order: (Irsaliyeli, Iade_Birim).
std::vector<QPair<QVariant, QString>> fyKaynaklar(Dataset& satirlar) {
  std::vector<QPair<QVariant, QString>> out;
  if (!satirlar.active()) return out;
  const int kaynak = satirlar.field(QStringLiteral("Irsaliyeli")).index();
  const int tur = satirlar.field(QStringLiteral("Iade_Birim")).index();
  for (int r = 0; r < satirlar.recordCount(); ++r)
    out.emplace_back(satirlar.valueAt(r, kaynak), satirlar.valueAt(r, tur).toString());
  return out;
}

bool fyBul(Dataset& satirlar, const QVariant& kaynak, const QString& tur) {
  if (satirlar.isEmpty()) return false;
  if (satirlar.locate(QStringLiteral("Irsaliyeli;Iade_Birim"), {kaynak, tur})) return true;
  // Irsaliyeli is a float column: a key given as text or integer is found
  // by its value.
  const auto kaynaklar = fyKaynaklar(satirlar);
  for (int r = 0; r < int(kaynaklar.size()); ++r)
    if (kaynaklar[size_t(r)].second == tur && fyAyniKaynak(kaynaklar[size_t(r)].first, kaynak)) {
      satirlar.setRecNo(r + 1);
      return true;
    }
  return false;
}

// Shows what the database holds again after the run was taken back: the
// header is read again on the statement the window opened it with, and the
// lines, rates and payment rows follow it.
void fyYenidenOku(const QPointer<QWidget>& pencere, const QVariant& kayitNo) {
  if (!pencere) return;
  Dataset* h = windows::publishedDataset(pencere, QStringLiteral("TableSatis_Isl"));
  if (!h) return;
  try {
    if (h->editing()) h->cancel();
    h->close();
    h->open();
    if (kayitNo.isValid() && !h->isEmpty()) h->locate(QStringLiteral("Kayit_No"), kayitNo);
    Dataset* s = windows::publishedDataset(pencere, QStringLiteral("TableSatis_Alt"));
    if (s && s->editing()) s->cancel();
  } catch (...) {
    // The refusal that ended the run is the one the caller reports.
  }
}

WindowRequest fyIstek(const Fatura_Istegi& istek) {
  WindowRequest r{fyPencere()};
  r.kind = istek.islemTuru;
  r.caption = istek.caption.isEmpty() ? istek.islemTuru : istek.caption;
  r.askedBy = istek.askedBy.isEmpty() ? r.caption : istek.askedBy;
  r.owner = istek.owner;
  r.extra = istek.extra;
  r.showing = Showing::Child;
  return r;
}

}  // namespace

QWidget* Fatura_Penceresi_Ac(const Fatura_Istegi& istek) {
  const WindowRequest r = fyIstek(istek);
  QWidget* w = windows::create(r);
  if (!w) return nullptr;
  if (!r.caption.isEmpty()) w->setWindowTitle(r.caption);
  QMetaObject::invokeMethod(w, "Grid_Duzenle", Qt::DirectConnection);
  return windows::show(w, r);
}

Fatura_Sonucu Fatura_Yaz(const Fatura_Istegi& istek) {
  Fatura_Sonucu sonuc;
  // Without the invoice window the registry tells the user, and nothing is
  // written: the invoice's postings are that window's.
  if (!windows::isRegistered(fyPencere())) {
    windows::create(fyIstek(istek));
    return sonuc;
  }

  Connection& c = DataModule1->ADOZNT;
  Transaction t(c);
  if (!istek.kilit.isEmpty()) c.lockKeys(kFaturaYazLockSpace, {istek.kilit});

  // A window that refused to open told the user why; the run ends there.
  QWidget* w = istek.pencere ? istek.pencere.data() : Fatura_Penceresi_Ac(istek);
  if (!w) abortOperation();
  const QPointer<QWidget> pencere(w);
  sonuc.pencere = w;

  Dataset& h = fyDataset(w, "TableSatis_Isl");
  Dataset& s = fyDataset(w, "TableSatis_Alt");
  if (!h.active()) h.open();
  const QVariant onceki = h.isEmpty() ? QVariant() : valueOf(h, QStringLiteral("Kayit_No"));
  // After a rollback the window shows the invoice as it was; the datasets'
  // own undo of their saves runs first (follow-ups run in reverse).
  c.whenTransactionEnds({}, [pencere, onceki] { fyYenidenOku(pencere, onceki); });

  if (h.isEmpty() || istek.yeniBaslik) {
    EditScope baslik(h, EditScope::Append);
    if (!istek.musteriKarti.isEmpty() &&
        !QMetaObject::invokeMethod(w, "fillCustomer", Qt::DirectConnection, Q_ARG(QVariantMap, istek.musteriKarti)))
      throw DatabaseError(QStringLiteral("Fatura penceresi müşteri kartını dolduramıyor."));
    fyYaz(h, istek.baslik);
    if (!h.editing()) abortOperation();
    // The invoice posts under a profile, as a typed one must: without one
    // nothing is written.
    Donusum_Profili_Kontrol(c, textOf(h, QStringLiteral("Faturalandi")));
    baslik.post();
    // A new invoice's lines change the stock of all their items: the items
    // are locked at once, after the header and before the first line.
    QStringList kalemler;
    for (const Fatura_Satiri& satir : istek.satirlar)
      for (const auto& [alan, deger] : satir.degerler)
        if (alan == QLatin1String("Mal_Kodu")) kalemler << deger.toString();
    lockStockItems(c, kalemler);
  }
  sonuc.faturaKayitNo = valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
  if (!s.active()) s.open();

  // First the lines whose source no longer qualifies: those named, and
  // those of the kinds the run owns that it does not write.
  const auto yazilacak = [&](const QVariant& kaynak, const QString& tur) {
    for (const Fatura_Satiri& satir : istek.satirlar)
      if (satir.kaynakTuru == tur && fyAyniKaynak(satir.kaynak, kaynak)) return true;
    return false;
  };
  std::vector<QPair<QVariant, QString>> silinecek = istek.silinecekler;
  for (const auto& [kaynak, tur] : fyKaynaklar(s))
    if (istek.sahipTurler.contains(tur)) silinecek.emplace_back(kaynak, tur);
  for (const auto& [kaynak, tur] : silinecek) {
    if (yazilacak(kaynak, tur)) continue;  // written below: it qualifies
    while (fyBul(s, kaynak, tur)) {
      s.deleteRecord();
      ++sonuc.silinen;
    }
  }

  // A batch ends with the header's one save of the lines' totals; a run
  // that stops ends it without (its transaction is taken back).
  struct Toplu {
    QPointer<QWidget> pencere;
    bool acik = false;
    void bitir(bool yaz) {
      if (!acik || !pencere) return;
      acik = false;
      QMetaObject::invokeMethod(pencere, "Toplu_Satirlar_Bitir", Qt::DirectConnection, Q_ARG(bool, yaz));
    }
    ~Toplu() { bitir(false); }
  } toplu{pencere};
  if (istek.toplu && !istek.satirlar.empty())
    toplu.acik = QMetaObject::invokeMethod(w, "Toplu_Satirlar_Baslat", Qt::DirectConnection);
  for (const Fatura_Satiri& satir : istek.satirlar) {
    const bool bulundu = !satir.ekle && fyBul(s, satir.kaynak, satir.kaynakTuru);
    EditScope scope(s, bulundu ? EditScope::Edit : EditScope::Append);
    if (!satir.ekle) {
      s.field(QStringLiteral("Irsaliyeli")).setValue(satir.kaynak);
      s.field(QStringLiteral("Iade_Birim")).setValue(satir.kaynakTuru);
    }
    fyYaz(s, satir.degerler);
    // A line the invoice's rules gave up (its code refused and not
    // replaced): the run is taken back, as they already told the user.
    if (!s.editing()) abortOperation();
    scope.post();
    ++(bulundu ? sonuc.guncellenen : sonuc.eklenen);
  }
  toplu.bitir(true);

  // The header's values that its lines must carry first; a header that
  // holds them already is not saved again.
  const auto farkli = [&h](const QString& alan, const QVariant& deger) {
    const Field& f = h.field(alan);
    if (f.dataType() == FieldType::Float || f.dataType() == FieldType::Integer)
      return f.isNull() || f.asFloat() != deger.toDouble();
    return f.asString() != deger.toString();
  };
  if (std::any_of(istek.sonBaslik.cbegin(), istek.sonBaslik.cend(),
                  [&](const auto& alanDeger) { return farkli(alanDeger.first, alanDeger.second); })) {
    EditScope baslik(h);
    fyYaz(h, istek.sonBaslik);
    if (!h.editing()) abortOperation();
    baslik.post();
  }
  t.commit();
  return sonuc;
}
