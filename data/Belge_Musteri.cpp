#include "data/Belge_Musteri.h"

#include <QDate>
#include <QDialog>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/QueryLists.h"
#include "data/Ticari_Belge.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");

// The header's customer columns and the card columns they come from.
const char* const kKarttan[][2] = {
    {"Musteri_No", "Musteri_No"},
    {"Ad", "Ad"},
    {"Soyad", "Soyad"},
    {"Adres1", "Adres1"},
    {"Fax", "Mus_Fax"},
    {"Adres2", "Adres2"},
    {"Semt", "Semt"},
    {"Ilce", "Ilce"},
    {"Il", "Il"},
    {"Mus_Ulke", "Mus_Ulke"},
    {"Telefon", "Tel"},
    {"Vergi_Dairesi", "Vergi_Daire"},
    {"Vergi_Numarasi", "Vergi_no"},
    {"Cari_Kod", "Cari_Kod"},
};

// The card columns a pending customer takes and the header columns they
// come from.
const char* const kBasliktan[][2] = {
    {"Musteri_No", "Musteri_No"},
    {"Ad", "Ad"},
    {"Soyad", "Soyad"},
    {"Adres1", "Adres1"},
    {"Adres2", "Adres2"},
    {"Semt", "Semt"},
    {"Ilce", "Ilce"},
    {"Il", "Il"},
    {"Tel", "Telefon"},
    {"Vergi_Daire", "Vergi_Dairesi"},
    {"Vergi_no", "Vergi_Numarasi"},
    {"Cari_Kod", "Cari_Kod"},
};

// The quick customer dialog over the header being edited: false when it
// was given up (it gives up the header's edit with it).
bool musteriDetaylari(Dataset& header, QWidget* owner) {
  WindowRequest q{QStringLiteral("TFormMusteriEkle")};
  q.showing = Showing::Modal;
  q.owner = owner;
  q.dataSource = &header;
  return windows::exec(q) == QDialog::Accepted;
}

// The card row of a customer number as the search hands rows back; empty
// when there is none.
QVariantMap kartSatiri(Connection& c, const QString& musteriNo) {
  if (musteriNo.isEmpty()) return {};
  Dataset kart(&c, QStringLiteral("Select * From Musteri Where Musteri_no=:Musteri_no"));
  kart.setParam(QStringLiteral("Musteri_no"), musteriNo);
  kart.open();
  return rowAsChoice(kart).toMap();
}

// A name typed into the search that found nothing: the modal customer card
// on a new card of that name. The saved card's row; empty when the card
// was given up.
QVariantMap yeniKart(Connection& c, const QString& ad, QWidget* owner) {
  Dataset& kart = DataModule2->TableMusteri;
  if (!kart.active()) kart.open();
  WindowRequest r{QStringLiteral("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.mode = QStringLiteral("Yeni");
  r.extra.insert(QStringLiteral("Ad"), ad);
  r.askedBy = QStringLiteral("Cari Kart Ekle");
  QVariant saved;
  if (windows::exec(r, &saved) != QDialog::Accepted) return {};
  QString no = saved.toMap().value(QStringLiteral("Musteri_No")).toString();
  if (no.isEmpty() && kart.active() && !kart.isEmpty()) no = textOf(kart, QStringLiteral("Musteri_No"));
  return kartSatiri(c, no);
}

}  // namespace

QVariantMap Musteri_Karti(Connection& c, const QString& musteriNo) {
  QVariantMap kart;
  if (musteriNo.isEmpty()) return kart;
  QSqlQuery& q = c.run(QStringLiteral("Select * From Musteri Where Musteri_No = :no LIMIT 1"),
                       {{QStringLiteral("no"), musteriNo}});
  if (q.next()) {
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) kart.insert(r.fieldName(i), q.value(i));
  }
  c.release(q);
  return kart;
}

QVariant Secilen_Alan(const QVariantMap& satir, const QString& name) {
  const auto exact = satir.constFind(name);
  if (exact != satir.constEnd()) return exact.value();
  for (auto i = satir.constBegin(); i != satir.constEnd(); ++i)
    if (i.key().compare(name, Qt::CaseInsensitive) == 0) return i.value();
  return {};
}

Musteri_Secimi Musteri_Sec(Ticari_Belge& belge, const Musteri_Secenekleri& s) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active()) return Musteri_Secimi::Degismedi;
  const auto bekleyen = [&s](bool b) {
    if (s.bekleyen) s.bekleyen(b);
  };
  if (h.state() != DatasetState::Insert && !h.isEmpty() &&
      dialogs::question(
          QStringLiteral("Aktif Kaydın Müşteri Bilgilerini Değiştirmek Üzeresiniz Devam Etmek İstiyormusunuz...?"),
          QStringLiteral("Müşteri Bilgi Değişikliği")) != dialogs::Answer::Yes)
    return Musteri_Secimi::Degismedi;
  DataControl::commitFocused();
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = s.owner;
  r.askedBy = QStringLiteral("Cari Kart Arama");
  // A number typed into a new header is searched at once.
  if (h.state() == DatasetState::Insert) r.key = textOf(h, QStringLiteral("Musteri_No"));
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return Musteri_Secimi::Arama_Kapandi;
  QVariantMap m = chosen.toMap();
  const auto kartVar = [&m] { return !Secilen_Alan(m, QStringLiteral("Musteri_No")).toString().isEmpty(); };

  // A name the search found nothing for may become a card on the spot.
  const QString typedName = m.value(QStringLiteral("EditAd")).toString().trimmed();
  if (s.kartEkle && !kartVar() && !typedName.isEmpty()) {
    const QVariantMap kart = yeniKart(belge.connection(), typedName, s.owner);
    if (kart.isEmpty()) return Musteri_Secimi::Degismedi;
    for (auto i = kart.constBegin(); i != kart.constEnd(); ++i) m.insert(i.key(), i.value());
  }

  if (!h.editing()) h.edit();
  if (setting(QStringLiteral("Musteri_Yuzde")) == QLatin1String("0"))
    for (Dataset* d : {&DataModule2->TableMusteri, &DataModule2->TableCariKod})
      if (d->active() && !d->editing()) {
        d->close();
        d->open();
      }

  if (kartVar()) {
    const QString kara = Secilen_Alan(m, QStringLiteral("Kara_Kutu_Acik")).toString();
    if (!kara.isEmpty())
      dialogs::warning(Secilen_Alan(m, QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                           Secilen_Alan(m, QStringLiteral("Soyad")).toString() + QStringLiteral(" ye Ait \n") + kara +
                           QStringLiteral(" Açıklaması Mevcuttur...!"),
                       QStringLiteral("Kara Kutu"));
    if (Secilen_Alan(m, QStringLiteral("Islem_Yapma")).toString() == kTrue) {
      h.cancel();
      return Musteri_Secimi::Engellendi;
    }
    if (s.doldur) s.doldur(m);
    bekleyen(false);
    return Musteri_Secimi::Kart_Alindi;
  }

  // Nothing found for a typed number: the customer may be made here.
  const QString typed = m.value(QStringLiteral("EditMusNo")).toString().trimmed();
  if (typed.isEmpty()) return Musteri_Secimi::Degismedi;
  if (dialogs::question(QStringLiteral("Belirtilen Müşteri Bulunamadı...! Eklemek İstermisiniz?"),
                        QStringLiteral("Müşteri Bulunmadı")) != dialogs::Answer::Yes) {
    bekleyen(false);
    return Musteri_Secimi::Degismedi;
  }
  const QString kod = Bos_Cari_Kod(belge.connection(), typed);
  h.field(QStringLiteral("Cari_Kod")).setValue(kod);
  h.field(QStringLiteral("Musteri_No")).setValue(kod);
  bekleyen(true);
  if (!musteriDetaylari(h, s.owner)) {
    bekleyen(false);
    return Musteri_Secimi::Degismedi;
  }
  return Musteri_Secimi::Yeni_Musteri;
}

QString Bos_Cari_Kod(Connection& c, const QString& typed) {
  const auto taken = [&c](const QString& kod) {
    return c.scalar(QStringLiteral("Select Count(*) From Cari_Kod Where Cari_Kod = :kod"),
                    {{QStringLiteral("kod"), kod}})
               .toInt() > 0;
  };
  QString kod = typed;
  for (int n = 1; taken(kod); ++n) kod = typed + QString::number(n);
  return kod;
}

void Musteri_Kartini_Kopyala(Dataset& h, const QVariantMap& kart) {
  for (const auto& [baslik, alan] : kKarttan)
    setIfPresent(h, QLatin1String(baslik), Secilen_Alan(kart, QLatin1String(alan)));
  const QString doviz = Secilen_Alan(kart, QStringLiteral("Doviz")).toString();
  if (!doviz.isEmpty()) setIfPresent(h, QStringLiteral("Kalan_Kur"), doviz);
}

void Musteri_Karti_Yaz(Dataset& h) {
  Dataset& kart = DataModule2->TableMusteri;
  if (!kart.active()) kart.open();
  // The card dataset is shared with the card windows: a card being changed
  // there is not written over, and one only opened for a change is left.
  if (kart.editing()) {
    querylists::checkNoPendingChange(kart);
    kart.cancel();
  }
  try {
    kart.append();
    for (const auto& [alan, baslik] : kBasliktan)
      setIfPresent(kart, QLatin1String(alan), valueOf(h, QLatin1String(baslik)));
    kart.post();
  } catch (...) {
    if (kart.editing()) kart.cancel();
    // The header's save stops; the window says why once it has ended.
    throw Musteri_Reddedildi{};
  }
}

bool Musteri_Ile_Kaydet(Dataset& h, const Musteri_Secenekleri& s, const std::function<bool()>& kaydet) {
  try {
    return kaydet();
  } catch (const Musteri_Reddedildi&) {
  }
  dialogs::warning(QStringLiteral("Müşteri Nosunu Lütfen Kontrol Ediniz...!"), QStringLiteral("Müşteri No"));
  if (h.editing() && !musteriDetaylari(h, s.owner) && s.bekleyen) s.bekleyen(false);
  return false;
}

bool Musteri_Dugmesi_Acik(const Dataset& h) { return Ayar_Cari_Degistir != kTrue || h.state() == DatasetState::Insert; }
